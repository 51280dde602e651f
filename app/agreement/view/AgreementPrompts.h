#pragma once

#include "app/agreement/presenter/AgreementPresenter.h"

#include <QObject>
#include <QPointer>

class AgreementPromptDialog;
class ControlSkin;
class QWidget;
class UrlOpener;

// Shows the presenter's prompts as windows over the login window: a new
// dialog for each prompt, the page window for each link, and the login
// window hidden after the second refusal.
class AgreementPrompts : public QObject
{
    Q_OBJECT
public:
    // The pages' links to the web go to `urls` (none: they open nothing).
    AgreementPrompts(AgreementPresenter *presenter, const ControlSkin &skin, QWidget *loginWindow,
                     UrlOpener *urls = nullptr);
    ~AgreementPrompts() override;

    AgreementPromptDialog *currentDialog() const { return m_dialog; }

private:
    void show(AgreementPresenter::Prompt prompt);

    AgreementPresenter *m_presenter;
    const ControlSkin &m_skin;
    QPointer<QWidget> m_loginWindow;
    UrlOpener *m_urls;
    QPointer<AgreementPromptDialog> m_dialog;
};
