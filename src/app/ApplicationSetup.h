#pragma once
// What the application object needs before the first window: its name for the desktop, how
// the page view draws, and the desktop's language for Qt's own texts and the page view's, and
// the page view's proxy route.
class QApplication;

namespace tavimo {

void setUpApplication(QApplication& app);

// The page view's engine takes the request object's proxy route (the environment's proxy
// variables as the program reads them); before the first page view is made.
void routePageViewAsRequests();

}  // namespace tavimo
