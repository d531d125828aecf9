#include "game/ui/shop/CurrencyMgr.h"

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"

void CurrencyMgr::Init() {
    m_gold = LocalSave::GetInt(SaveKey::Gold, SaveDefault::Gold);
    // A key holding another type reads as the caller's default: two different defaults tell it
    // apart from a stored int.
    if (LocalSave::HasKey(SaveKey::Gold) && LocalSave::GetInt(SaveKey::Gold, 1) != m_gold) {
        std::string text = LocalSave::GetString(SaveKey::Gold, "");
        fw::Log::Error("CurrencyMgr: saved Gold \"" + text + "\" is not a whole number; using " +
                       std::to_string(SaveDefault::Gold));
        m_gold = SaveDefault::Gold;
    }
}

void CurrencyMgr::SetGold(int value) {
    int old = m_gold;
    m_gold = value;
    LocalSave::SetInt(SaveKey::Gold, m_gold);
    Send::SendMsg(SendType::GoldChange, {m_gold - old, m_gold});
}
