#pragma once
// The C library's reading of a decimal number in the "C" locale, whatever the user's locale:
// strtod_l on Linux (CLocaleNumberPosix.cpp), _strtod_l on Windows (CLocaleNumberWindows.cpp).
namespace tavimo::text {

// Overflow reads as infinity, underflow as 0 or the nearest tiny value, as strtod reads them.
double strtodInCLocale(const char* text);

}  // namespace tavimo::text
