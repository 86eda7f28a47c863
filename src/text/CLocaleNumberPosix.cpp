/*
 * Reads decimal numbers through one "C" locale, made on the first call and reused.
 */
#include <locale.h>
#include <stdlib.h>

#include "text/CLocaleNumber.h"

namespace tavimo::text {

double strtodInCLocale(const char* text) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(text, nullptr, cLocale);
}

}  // namespace tavimo::text
