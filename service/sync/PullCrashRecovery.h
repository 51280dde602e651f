#pragma once

class AccountState;
class Context;

// A pull's transaction also writes the version it applies into the current
// user's UserInfo row, and the user defaults hold that version while the
// transaction may be in flight: after a crash the two tell whether the pull
// committed.
class PullCrashRecovery
{
public:
    // After a crash during a pull: stores in `account` the version the store
    // really holds. Returns true when an interrupted pull was found.
    static bool recoverInterruptedPull(Context &ctx, AccountState &account);
};
