#include "urlopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

} // namespace

namespace UrlOpener {

void open(const QUrl &url)
{
    // The result is not examined: there is nothing useful to tell the user.
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpener(std::function<void(const QUrl &)> f)
{
    opener() = std::move(f);
}

} // namespace UrlOpener
