/*
 * Checks translated labels, the loading bar and the sprite and text helpers against the engine's
 * own components. The language test works through RefLanguage's static row map and current
 * language, which outlive a single test, so LangTest resets both on teardown. The loading test
 * shows that a window listens to the bus only between open and close, and the helper test reads
 * failures from the captured log.
 */
#include "tests/game/ui/WindowTestFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/RefLanguage.h"
#include "game/frame/Send.h"
#include "game/ui/state/LoadingWindow.h"
#include "game/util/LangProxy.h"
#include "game/util/Util.h"

using namespace wintest;

namespace {

class LangTest : public WindowTest {
  protected:
    // Without this reset the added row and the Chinese setting would carry over into later tests
    // of the same run.
    void TearDown() override {
        RefLanguage::cacheMap.clear();
        RefLanguage::curLang = fw::SystemLanguage::English;
        WindowTest::TearDown();
    }
    fw::SceneObject* TextWithProxy(const char* shown, const char* key) {
        fw::SceneObject* o = engine().scene().CreateObject("label");
        // The object stays inactive while it is put together, so the proxy finds both its key and
        // the shown text in place when it starts.
        o->SetActive(false);
        o->AddComponent<fw::Text>()->SetText(shown);
        o->AddComponent<LangProxy>()->key = key;
        o->SetActive(true);  // the proxy is created
        return o;
    }
};

}  // namespace

// Proxies stay registered for the whole run; a language change must not reach a text (or a
// proxy) that has been destroyed meanwhile.
TEST_F(LangTest, ProxiesShowTheTranslationAndSurviveTheirTextsGoing) {
    auto row = std::make_shared<RefLanguage>();
    row->Key = "Start";
    row->CN = "开始";
    RefLanguage::cacheMap.Set("Start", row);

    fw::SceneObject* byKey = TextWithProxy("anything", "Start");
    fw::SceneObject* byText = TextWithProxy("Start", "");
    fw::SceneObject* textGone = TextWithProxy("Start", "");
    fw::SceneObject* objectGone = TextWithProxy("Start", "");
    // The explicit key wins over the label's text: "anything" is already replaced before the
    // language changes. With an empty key, the shown text becomes the key.
    EXPECT_EQ(byKey->GetComponent<fw::Text>()->text(), "Start");
    EXPECT_EQ(byText->GetComponent<LangProxy>()->langKey, "Start");

    // Two ways to lose a text: here the proxy lives on without its Text, while the next line takes
    // the whole object, proxy included.
    engine().scene().Destroy(textGone->GetComponent<fw::Text>());
    engine().scene().Destroy(objectGone);
    Frames(1);  // the destroyed object's memory is freed
    RefLanguage::CurLang(fw::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(byKey->GetComponent<fw::Text>()->text(), "开始");
    EXPECT_EQ(byText->GetComponent<fw::Text>()->text(), "开始");
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(WindowTest, LoadingWindowHearsProgressOnlyWhileOpen) {
    engine();
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->imgProgress, nullptr);
    // The window object exists but has not been opened, so 0.25 is missed and the fill stays 0.
    // The 0.75 sent after closing is missed likewise and leaves 0.5.
    Send::SendMsg(SendType::LoadingProgress, {0.25f});
    EXPECT_FLOAT_EQ(w->imgProgress->fillAmount(), 0);
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    Send::SendMsg(SendType::LoadingProgress, {0.5f});
    EXPECT_FLOAT_EQ(w->imgProgress->fillAmount(), 0.5f);
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
    Send::SendMsg(SendType::LoadingProgress, {0.75f});
    EXPECT_FLOAT_EQ(w->imgProgress->fillAmount(), 0.5f);
}

TEST_F(WindowTest, SpritesAndFormattedTextsThroughUtil) {
    engine();
    fw::SceneObject* o = engine().scene().CreateObject("icon");
    auto* img = o->AddComponent<fw::Image>();
    auto* txt = o->AddComponent<fw::Text>();
    Util::SetSprite(img, "coin_08", "UI", false);
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->name, "coin_08");
    EXPECT_EQ(img->sprite()->size.x, 64);  // the shipped coin's native size
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
    Util::SetSprite(img, "nope", "UI", true);  // the image is cleared, with both error lines
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/nope, failed!"));
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Sprite is null UI/nope"));

    // Doubled braces stand for literal ones, so {{{0}}} gives {a}. {2} has no argument: it stays
    // in the text as written and an error is logged.
    Util::SetTextFormat(txt, "{{{0}}} x{1:00} {2}", {std::string("a"), 7});
    EXPECT_EQ(txt->text(), "{a} x7 {2}");
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "placeholder without an argument"));
}
