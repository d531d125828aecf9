#include "tests/game/ui/WindowTestFixture.h"

#include "game/frame/Send.h"
#include "game/side/RateMgr.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/rate/RateWindow.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kWin = "ModalPanel/Win_RateWindow/Root/BG/";

class RateWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine();
        RateMgr::Instance().Init();
    }
    int Rated() const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text == "Show Rate";
        return n;
    }
    bool Open() {
        RateWindow* w = RateWindow::Instance();
        return w && w->hasOpen;
    }
};

}  // namespace

// ShowRate opens the prompt on the modal canvas, in a group of its own; yes hands over to the
// store-rating plugin and closes, no only closes; nothing is saved either way.
TEST_F(RateWindowTest, ShowRateOpensThePromptYesRatesNoOnlyCloses) {
    Send::SendMsg(SendType::ShowRate);
    ASSERT_TRUE(Open());
    RateWindow* w = RateWindow::Instance();
    EXPECT_EQ(w->transform()->parent()->gameObject()->name(), "ModalPanel");
    ASSERT_NE(w->windowInfo(), nullptr);
    EXPECT_NE(w->windowInfo()->group, 0) << "group 0 would share the HUD's group";
    Frames(30);  // the opening animation
    Tap(std::string(kWin) + "btnYes");
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Rated(), 1);

    Send::SendMsg(SendType::ShowRate);
    Frames(30);
    Tap(std::string(kWin) + "btnNo");
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Rated(), 1);
    EXPECT_EQ(trace, (Strings{"open RateWindow", "close RateWindow", "open RateWindow", "close RateWindow"}));
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}
