/*
 * Holds the process-wide name-to-opener and name-to-icon tables and the two hook lists as
 * function-local statics created on first use. Registering a name again replaces its entry.
 * Looking up an unregistered name returns an empty opener or a null icon, so an opener must be
 * tested before it is called.
 */
#include "forms/ScreenRegistry.h"

#include <QHash>

namespace {

QHash<QString, ScreenOpener> &openers()
{
    static QHash<QString, ScreenOpener> map;
    return map;
}

QHash<QString, QIcon> &icons()
{
    static QHash<QString, QIcon> map;
    return map;
}

} // namespace

void RegisterScreen(const QString &actionName, const ScreenOpener &opener)
{
    openers().insert(actionName, opener);
}

ScreenOpener FindScreen(const QString &actionName)
{
    return openers().value(actionName);
}

bool ScreenRegistered(const QString &actionName)
{
    return openers().contains(actionName);
}

void RegisterActionIcon(const QString &actionName, const QIcon &icon)
{
    icons().insert(actionName, icon);
}

QIcon ActionIcon(const QString &actionName)
{
    return icons().value(actionName);
}

std::vector<std::function<void()>> &StartupSettingsHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<LoginSwitchHook> &LoginSwitchHooks()
{
    static std::vector<LoginSwitchHook> hooks;
    return hooks;
}
