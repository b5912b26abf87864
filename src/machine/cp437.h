// Code page 437: the characters of the PC's character set as Unicode, with the graphic forms
// for 01h-1Fh and 7Fh and 00h as a blank.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

char32_t cp437ToUnicode(uint8_t c);
void appendUtf8(std::string* out, char32_t c);
// The bytes as UTF-8, one character each.
std::string cp437ToUtf8(const std::string& bytes);
// A host name (UTF-8) as the PC shows it: each character that code page 437 has as its
// byte (é, ñ, box drawing), every other character, control and byte that is not UTF-8 as
// "?". For showing only: files are always opened by their real name.
std::string utf8ToCp437(const std::string& utf8);
// One character as its byte of code page 437: above ASCII the character with that form (é,
// block, shade and box characters), '?' when the code page does not have it. Characters
// below 80h are themselves.
uint8_t unicodeToCp437(char32_t c);
// True when the bytes are a whole UTF-8 sequence, false when they are not UTF-8. A sequence
// cut at the end of `size` counts as valid; *lead is then where it starts (else size).
bool validUtf8(const uint8_t* bytes, size_t size, size_t* lead, bool* multiByte);

}  // namespace qv
