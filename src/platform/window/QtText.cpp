/*
 * Converts between GBK byte strings and QString by way of UTF-8. It also stores the exact bytes
 * given to a widget in two dynamic properties. rememberedBytes returns those bytes only while the
 * widget's current text equals what it showed then, so any edit falls back to conversion.
 */
#include "platform/window/QtText.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include "text/Gbk.h"

namespace tavimo {

namespace {
constexpr const char* kBytes = "tavimoBytes";
constexpr const char* kShown = "tavimoShown";
}  // namespace

QString fromGbk(const std::string& gbk) { return QString::fromStdString(gbkToUtf8(gbk)); }

std::string toGbk(const QString& text) { return utf8ToGbk(text.toStdString()); }

QString fromUtf8(const char* utf8) { return QString::fromUtf8(utf8); }

void rememberBytes(QObject* widget, const std::string& bytes, const QString& shown) {
    widget->setProperty(kBytes, QByteArray::fromStdString(bytes));
    widget->setProperty(kShown, shown);
}

std::optional<std::string> rememberedBytes(const QObject* widget, const QString& current) {
    const QVariant shown = widget->property(kShown);
    if (!shown.isValid() || shown.toString() != current) return std::nullopt;
    return widget->property(kBytes).toByteArray().toStdString();
}

}  // namespace tavimo
