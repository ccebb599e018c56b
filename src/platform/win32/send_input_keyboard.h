#pragma once
// Keys into the focused window through SendInput. The program's keys are the system's
// own virtual-key codes; each event carries the key's scan code from the key table
// (MapVirtualKeyW answers 0 for the numeric pad under Wine), and the character lookup
// asks VkKeyScanW on the user's layout. A target of a higher integrity level than the
// program (an elevated window) silently drops injected keys: the port counts as not
// connected then, so records wait instead of being typed into nothing.
#include "platform/desktop_keyboard.h"

namespace qorva {

class SendInputKeyboard : public DesktopKeyboard, public KeyLayout {
  public:
    SendInputKeyboard();
    ~SendInputKeyboard() override;
    SendInputKeyboard(const SendInputKeyboard&) = delete;
    SendInputKeyboard& operator=(const SendInputKeyboard&) = delete;
    const KeyLayout* layout() const override { return this; }
    int scanCode(int vk) const override;
    std::optional<CharKey> keyForChar(char c) const override;
    bool connected() const override;

  protected:
    SystemKey systemKey(int vk) const override;
    unsigned shiftCode() const override;
    void emitKey(unsigned code, bool press) override;
    bool numLockOn() override;
    void setNumLock(bool on) override;

  private:
    mutable bool reportedHeld_ = false;
};

} // namespace qorva
