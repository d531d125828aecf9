#include "game/ui/shop/CurrencyMgr.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/ui/shop/SavedInt.h"

void CurrencyMgr::Init() {
    m_gold = ReadSavedInt(SaveKey::Gold, SaveDefault::Gold, "CurrencyMgr", 0);
}

void CurrencyMgr::SetGold(int value) {
    int old = m_gold;
    m_gold = value;
    LocalSave::SetInt(SaveKey::Gold, m_gold);
    Send::SendMsg(SendType::GoldChange, {m_gold - old, m_gold});
}
