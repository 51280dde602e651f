#pragma once

#include <QUrl>

#include <functional>

// Opens web pages and other links outside the program (the desktop's
// browser). The shell hands the real one on; tests record what was opened.
class UrlOpener
{
public:
    // Told whether the desktop opened the link.
    using Done = std::function<void(bool opened)>;

    virtual ~UrlOpener();

    // Asks the desktop to open the link and returns at once; `done` (if any)
    // hears later whether it did. A link that did not open is shown to the
    // user with its address, so that it can be copied.
    void openUrl(const QUrl &url, Done done = {}) { open(url, std::move(done)); }

protected:
    virtual void open(const QUrl &url, Done done) = 0;
};
