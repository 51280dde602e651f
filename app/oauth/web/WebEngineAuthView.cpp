#include "WebEngineAuthView.h"

#include "WebEngineAuthPage.h"

#include "app/oauth/view/AuthPageRule.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Parts of a page (scripts, images, frames) follow the page's own rule: a
// plain-http part from elsewhere could be altered on its way.
class PartInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!authPageMayLoad(info.requestUrl(), true))
            info.block(true);
    }
};

} // namespace

WebEngineAuthView::WebEngineAuthView(QWidget *parent, std::function<void()> loaded)
    : QWebEngineView(parent), m_profile(new QWebEngineProfile(this))
{
    // A profile without a storage name is off the record.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new PartInterceptor(m_profile));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    setPage(new WebEngineAuthPage(m_profile, this));
    // Finished loads are the main frame's only: a change of address (a
    // frame's redirect, a page's script) is a reason to check as well.
    connect(this, &QWebEngineView::loadFinished, this, [loaded](bool) { loaded(); });
    connect(this, &QWebEngineView::urlChanged, this, [loaded](const QUrl &) { loaded(); });
}

WebEngineAuthView::~WebEngineAuthView()
{
    // The page goes before its profile.
    delete page();
}
