#pragma once

#include <functional>

class QUrl;

// Opens a web address in the user's browser. Tests replace the opener so no
// browser ever starts.
namespace UrlOpener {

void open(const QUrl &url);
void setOpener(std::function<void(const QUrl &)> opener); // empty: the system's

} // namespace UrlOpener
