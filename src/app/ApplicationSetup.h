#pragma once
// What the application object needs before the first window: its name for the desktop, how
// the page view draws, and the desktop's language for Qt's own texts and the page view's.
class QApplication;

namespace tavimo {

void setUpApplication(QApplication& app);

}  // namespace tavimo
