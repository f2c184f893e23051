#pragma once

#include "units/Messages.h"

// Shows the program's messages as modal message boxes over the active
// window, with the Indonesian button captions.
class WidgetMessageHandler : public MessageHandler
{
public:
    void show(MessageKind kind, const QString &text) override;
    bool confirm(const QString &text) override;
};
