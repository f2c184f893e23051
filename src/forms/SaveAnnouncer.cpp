/*
 * Creates a single announcer on first use, parented to the application object; announce emits its
 * saved signal.
 */
#include "forms/SaveAnnouncer.h"

#include <QCoreApplication>

TSaveAnnouncer &TSaveAnnouncer::instance()
{
    static TSaveAnnouncer *announcer = new TSaveAnnouncer(QCoreApplication::instance());
    return *announcer;
}

void TSaveAnnouncer::announce()
{
    emit instance().saved();
}
