#pragma once

#include <functional>

class QUrl;

// Opens an address through the desktop: a web page in the user's browser, a
// file in the program she has for it, a folder in her file manager. Tests
// replace the opener so nothing ever starts.
namespace UrlOpener {

void open(const QUrl &url);
void setOpener(std::function<void(const QUrl &)> opener); // empty: the system's

} // namespace UrlOpener
