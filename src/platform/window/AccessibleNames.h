#pragma once
// What a screen reader says for the units that have no caption of their own: an input is
// named by the label beside it, a picture by what it opens.
#include <QString>
#include <map>
#include <string>

class QWidget;

namespace tavimo {

// Names and describes the units among `byName` (object name -> widget).
void nameForScreenReaders(const std::map<std::string, QWidget*>& byName);

}  // namespace tavimo
