#pragma once

// What every end-to-end story starts from: the stand-in service, one device's
// program object (its services over its own store) and its signed-in main
// window, with what the stories read: the listed notes, the editor, the local
// and the served rows. The window is the stand-in's test account's, whose
// notes a second device of it ("other") brings to the service first, or the
// demo account's as the demo seeds it.

#include "app/mainwindow/view/MainWindow.h"
#include "notes/detail/view/NoteDetailViewController.h"
#include "notes/editor/view/EditNoteView.h"
#include "notes/list/view/NoteListView.h"
#include "service/standin/NoteSyncHandlers.h"
#include "tests/notes/categories/CategoryTestRig.h"
#include "tests/service/sync/SyncClient.h"

#include <QListView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct EndToEndDesk
{
    enum class Account
    {
        Tester,
        Demo
    };

    CategoryTestRig rig;
    // The test account's second device (none for the demo).
    std::optional<SyncClient> other;
    std::unique_ptr<MainWindow> window;

    explicit EndToEndDesk(const QString &root, Account account = Account::Tester);
    ~EndToEndDesk();
    EndToEndDesk(const EndToEndDesk &) = delete;
    EndToEndDesk &operator=(const EndToEndDesk &) = delete;

    // The other device's data reaches the service, then this device signs in under the shown window;
    // `beforeWindow` runs once this device is current, before the window is made.
    bool open(const std::function<void()> &beforeWindow = {});

    QListView *notes() const;
    NoteDetailViewController *detail() const;
    EditNoteView *editor() const;
    // The note list's rows by their text.
    QStringList listed() const;
    int rowOf(const QString &text) const { return int(listed().indexOf(text)); }
    void clickRow(int row);
    NoteDetail *local(const QString &content) const;
    // The account's live note on the service with this text, or with this client id.
    std::optional<NoteSyncHandlers::Note> served(const QString &content);
    std::optional<NoteSyncHandlers::Note> servedById(const QString &cId);

private:
    std::optional<NoteSyncHandlers::Note>
    servedWhere(const std::function<bool(const NoteSyncHandlers::Note &)> &);
};
