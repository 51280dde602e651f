#pragma once

#include "app/services/Services.h"

#include <QObject>
#include <QString>
#include <QStringList>

class AuthWebPageFactory;
class OAuthPresenter;
class RememberedAccountsModel;
struct AutoLoginModel;
struct BaseSuccessModel;

// The login screen without its widgets: the form's state, the agreement and
// auto-login decision at each showing, and the sign-in sequence (request,
// reply, web key) up to the request for the main window. What the sign-in
// leaves on this computer is the bundle's SignInRecord's. The view forwards
// user actions and renders the state.
class LoginPresenter : public QObject
{
    Q_OBJECT
public:
    // The client whose addresses the avatars may come from.
    const ApiNetWorking &api() const { return *m_api; }
    // Uses the bundle's store, defaults, api, feedback, urls, passwords and sign-in record.
    explicit LoginPresenter(const Services &services, QObject *parent = nullptr);
    ~LoginPresenter() override;

    // The form. The view renders these after stateChanged().
    QString account() const { return m_account; }
    QString password() const { return m_password; }
    bool loginEnabled() const { return m_loginEnabled && !m_inFlight && !m_clickResting; }
    bool autoLogin() const { return m_autoLogin; }
    bool savePassword() const { return m_savePassword; }
    bool signingIn() const { return m_inFlight; }
    // The avatar's address; empty shows the placeholder.
    QString avatarUrl() const { return m_avatarUrl; }

    RememberedAccountsModel *accounts() const { return m_accounts; }
    bool accountListOpen() const { return m_listOpen; }

    // --- what the view forwards ---------------------------------------------
    // Every showing of the window (start, reopen, logout).
    void windowShown();
    // User edits (never programmatic fills).
    void accountEdited(const QString &text);
    void passwordEdited(const QString &text);
    // The login button (and Enter in the password field); a second one within
    // ClickRestMs of the last does nothing, besides one sign-in in flight.
    void loginClicked();
    static constexpr int ClickRestMs = 1000;
    void autoLoginClicked(bool on);
    void savePasswordClicked(bool on);
    void forgotPasswordClicked();
    void registerClicked();
    // The drop-down button beside the account field.
    void accountListClicked();
    // A click outside the list, or editing begins: the list closes.
    void closeAccountList();
    void accountChosen(int row);
    void accountRemoveClicked(int row);

    // The choice under the "微信"/"QQ" button (`oauthType` "wx" or "qq"):
    // 0 cancel, 1 sign in this once (auto-login off), 2 sign in and
    // automatically from now on (auto-login on); 1 and 2 then open the
    // authorisation window, whose "ok" signs in with the openId.
    void oauthChoiceMade(int choice, const QString &oauthType);
    // Where the authorisation window opens (not owned); without it the
    // buttons do nothing.
    void setAuthPages(AuthWebPageFactory *pages) { m_authPages = pages; }
    bool authorising() const { return m_oauth != nullptr; }
    static QStringList oauthChoiceTitles();

    // A WeChat/QQ identity (remembered for auto-login, or authorised).
    void signInWithOpenId(const QString &openId, const QString &oauthType);

    // The text shown once per process when "remember password" cannot be
    // honoured because no keychain can store it.
    static QString passwordNotSavedText();
    static QString signInFailedText();
    static QString emptyFieldsText();
    static void resetPasswordNoticeForTests();

signals:
    void stateChanged();
    // The agreement prompt is to be shown (nothing else happens at this showing).
    void agreementRequested();
    // The sign-in is complete: the main window is to replace the login window
    // (the shell begins the session then).
    void signedIn();
    // Auto-login found no stored password: the password field is to take the keyboard.
    void passwordWanted();
    // An auto-login began and ended without signing in (no password to be had, the sign-in refused or not
    // answered); nobody may be looking at the window.
    void autoLoginFailed();

private:
    void canAutoLogin();
    // `readPassword`: what the keychain just answered for `readAccount`.
    void autoLoginFromRecord(const QString &readAccount, const QString &readPassword);
    void signInWithPassword();
    void passwordReplied(const BaseSuccessModel &model, const QString &account);
    void openIdReplied(const BaseSuccessModel &model, const QString &openId, const QString &oauthType);
    // Hands the accepted sign-in to the sign-in record; `password` is kept in the keychain unless empty.
    bool recordSignIn(const BaseSuccessModel &model, const QString &account, const QString &password,
                      const AutoLoginModel &autoLogin);
    void loadAuthJumpKey();
    void finishFailed(bool tellUser);
    // The auto-login under way (if any) ends here; `failed` tells the shell.
    void endAutoLogin(bool failed);
    void tellPendingPasswordNotice();
    void setAccountListOpen(bool open);
    void setBusy(bool busy);
    void tell(const QString &text);
    void openWebPage(const QString &path);

    Services m_services;
    ApiNetWorking *m_api;
    Context *m_context;
    RememberedAccountsModel *m_accounts;
    AuthWebPageFactory *m_authPages = nullptr;
    OAuthPresenter *m_oauth = nullptr;

    QString m_account;
    QString m_password;
    QString m_avatarUrl;
    bool m_loginEnabled = false;
    bool m_autoLogin = false;
    bool m_savePassword = false;
    bool m_inFlight = false;
    bool m_clickResting = false;  // the login button's second after a click
    bool m_autoSigningIn = false; // from an auto-login's start to its end, unless the user took over
    bool m_listOpen = false;
    bool m_passwordNoticePending = false;
    quint64 m_formEdits = 0; // the user's edits of the form; a keychain answer after one is stale
};
