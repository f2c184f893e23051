#pragma once

#include "units/KxErrors.h"

#include <QString>

// The message with which a service refuses an action (EValidation), or an
// empty text when it went through.
template <class F>
QString RefusalOf(F &&action)
{
    try {
        action();
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}
