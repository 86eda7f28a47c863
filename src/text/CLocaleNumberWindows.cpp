/*
 * Reads decimal numbers through one "C" locale, made on the first call and reused.
 */
#include <locale.h>
#include <stdlib.h>

#include "text/CLocaleNumber.h"

namespace tavimo::text {

double strtodInCLocale(const char* text) {
    static const _locale_t cLocale = ::_create_locale(LC_ALL, "C");
    return ::_strtod_l(text, nullptr, cLocale);
}

}  // namespace tavimo::text
