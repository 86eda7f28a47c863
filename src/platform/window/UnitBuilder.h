#pragma once
// Turns a row of the unit table into its widget: kind, name, place, size, first caption,
// colours, fonts, pointer, focus and state.
#include "platform/window/UnitTable.h"

class QWidget;
class QWebEngineProfile;

namespace tavimo {

// The page view's page lives on `profile`, which the caller keeps alive longer than the widget.
QWidget* buildUnit(const UnitRow& row, QWidget* parent, QWebEngineProfile* profile);

}  // namespace tavimo
