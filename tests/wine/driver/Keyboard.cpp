/*
 * Turns a key combination such as "Shift+Tab" into synthetic keyboard input. PressKey looks each
 * '+'-separated name up in the fixed table, brings the window to the front, and sends all
 * key-downs in order followed by the key-ups in reverse.
 */
#include "Keyboard.h"

#include <map>
#include <vector>

namespace driver {
namespace {

const std::map<std::wstring, WORD> kKeys = {
    {L"Return", VK_RETURN}, {L"Tab", VK_TAB},     {L"Space", VK_SPACE}, {L"Escape", VK_ESCAPE},
    {L"Left", VK_LEFT},     {L"Right", VK_RIGHT}, {L"Up", VK_UP},       {L"Down", VK_DOWN},
    {L"F4", VK_F4},         {L"Shift", VK_SHIFT}, {L"Alt", VK_MENU},    {L"Ctrl", VK_CONTROL},
};

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

}  // namespace

bool PressKey(HWND window, const std::wstring& combination) {
  std::vector<WORD> keys;
  size_t start = 0;
  // The `<=` also reads the piece after the last '+'. An empty string, or one ending in '+' such
  // as "Shift+", yields an empty piece that is not in the table, so the call returns false before
  // any input is sent.
  while (start <= combination.size()) {
    size_t plus = combination.find(L'+', start);
    if (plus == std::wstring::npos) plus = combination.size();
    auto key = kKeys.find(combination.substr(start, plus - start));
    if (key == kKeys.end()) return false;
    keys.push_back(key->second);
    start = plus + 1;
  }
  // SendInput goes to whatever window is in front, so the window is activated first and given time
  // to become the foreground window.
  SetForegroundWindow(window);
  Sleep(100);
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(KeyInput(key, false));
  // Releasing in reverse keeps modifiers held while the last key goes down: "Alt+F4" sends Alt
  // down, F4 down, F4 up, Alt up.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(100);
  return true;
}

}  // namespace driver
