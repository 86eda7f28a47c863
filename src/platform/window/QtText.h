#pragma once
// The GBK edge of the window: byte text becomes what a person sees, and what a person typed
// becomes byte text again. Nothing else in the window converts text.
#include <QString>
#include <optional>
#include <string>

class QObject;

namespace tavimo {

QString fromGbk(const std::string& gbk);
std::string toGbk(const QString& text);
QString fromUtf8(const char* utf8);

// A widget gives back exactly the bytes it was last given as long as it still shows what it
// showed for them; bytes that are not valid GBK would not survive the trip through a QString.
void rememberBytes(QObject* widget, const std::string& bytes, const QString& shown);
std::optional<std::string> rememberedBytes(const QObject* widget, const QString& current);

}  // namespace tavimo
