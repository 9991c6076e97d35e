#pragma once
// Key numbers as the program's logic and data use them: the virtual-key codes
// of the platform the content was written for. Letters and digits are their
// upper-case character codes ('A' is 65, '0' is 48). The window maps its keys
// onto these numbers, so they live with it; everyone above knows them as
// input::kKey... (engine/input/key_codes.h).

#include <cstdint>

namespace platform::keys {

inline constexpr int32_t kKeyBackspace = 8;
inline constexpr int32_t kKeyTab = 9;
inline constexpr int32_t kKeyReturn = 13;
inline constexpr int32_t kKeyShift = 16;
inline constexpr int32_t kKeyControl = 17;
inline constexpr int32_t kKeyAlt = 18;
inline constexpr int32_t kKeyPause = 19;
inline constexpr int32_t kKeyCapsLock = 20;
inline constexpr int32_t kKeyEscape = 27;
inline constexpr int32_t kKeySpace = 32;
inline constexpr int32_t kKeyPageUp = 33;
inline constexpr int32_t kKeyPageDown = 34;
inline constexpr int32_t kKeyEnd = 35;
inline constexpr int32_t kKeyHome = 36;
inline constexpr int32_t kKeyLeft = 37;
inline constexpr int32_t kKeyUp = 38;
inline constexpr int32_t kKeyRight = 39;
inline constexpr int32_t kKeyDown = 40;
inline constexpr int32_t kKeyPrintScreen = 44;
inline constexpr int32_t kKeyInsert = 45;
inline constexpr int32_t kKeyDelete = 46;
inline constexpr int32_t kKey0 = 48;
inline constexpr int32_t kKeyA = 65;
inline constexpr int32_t kKeyLeftSystem = 91;
inline constexpr int32_t kKeyRightSystem = 92;
inline constexpr int32_t kKeyContextMenu = 93;
inline constexpr int32_t kKeyPad0 = 96;
inline constexpr int32_t kKeyPadMultiply = 106;
inline constexpr int32_t kKeyPadAdd = 107;
inline constexpr int32_t kKeyPadSubtract = 109;
inline constexpr int32_t kKeyPadDecimal = 110;
inline constexpr int32_t kKeyPadDivide = 111;
inline constexpr int32_t kKeyF1 = 112;  // F2..F24 follow in order
inline constexpr int32_t kKeyF4 = 115;
inline constexpr int32_t kKeyF10 = 121;
inline constexpr int32_t kKeyF11 = 122;
inline constexpr int32_t kKeyNumLock = 144;
inline constexpr int32_t kKeyScrollLock = 145;
inline constexpr int32_t kKeyLeftShift = 160;
inline constexpr int32_t kKeyRightShift = 161;
inline constexpr int32_t kKeyLeftControl = 162;
inline constexpr int32_t kKeyRightControl = 163;
inline constexpr int32_t kKeyLeftAlt = 164;
inline constexpr int32_t kKeyRightAlt = 165;
inline constexpr int32_t kKeySemicolon = 186;
inline constexpr int32_t kKeyEquals = 187;
inline constexpr int32_t kKeyComma = 188;
inline constexpr int32_t kKeyMinus = 189;
inline constexpr int32_t kKeyPeriod = 190;
inline constexpr int32_t kKeySlash = 191;
inline constexpr int32_t kKeyBackquote = 192;
inline constexpr int32_t kKeyLeftBracket = 219;
inline constexpr int32_t kKeyBackslash = 220;
inline constexpr int32_t kKeyRightBracket = 221;
inline constexpr int32_t kKeyQuote = 222;

}  // namespace platform::keys
