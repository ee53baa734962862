#pragma once
// The two rules by which setting texts are read as truth values, and the
// identity of a file name.

#include <QString>
#include <cstdint>

namespace vorn {

// Setting texts: trimmed and lower-cased, true for true, .t, t, 1,
// verdadeiro, sim, s, yes, y; empty gives `defaultValue`; anything else false.
bool TextToBool(const QString &text, bool defaultValue);

// The project's MakeIncFile rule: trimmed and upper-cased, true for T, TRUE,
// .T., S, SIM, .S., 1.
bool IsMakeIncTrue(const QString &text);

// Identity of a file name: the upper-cased text, sum of character code times
// (2 * position + 1), positions from 0, in 32-bit arithmetic with wrap-around.
// Character codes are those of the Windows-1252 code page where the character
// has one, so identities stored by earlier versions keep matching. The hash
// collides easily: a lookup by identity must confirm the path.
int32_t FileIdOf(const QString &fileName);

} // namespace vorn
