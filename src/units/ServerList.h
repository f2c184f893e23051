#pragma once

#include <QList>
#include <QString>

class TKxConnection;

// Several servers in one connection setting ("server=10.0.0.1,10.0.0.2,
// 10.0.0.3", each with the setting's port or its own "host:port"): the
// servers of a Galera cluster, the branch office's own first.
//
// A connection whose HostName lists several servers tries them in order
// whenever it connects: at open() and at the reconnect between two
// actions after its server went away. It passes by a server that cannot
// be reached, one that answers "not ready" (1047: a node cut off from the
// cluster's majority) and a cluster node whose wsrep_local_state_comment
// is not "Synced" (joining, donor, desynced); a server without wsrep is
// taken as it is. Inside a transaction the connection never moves: a
// lost server fails the save as on a single server.
//
// When no server is ready, open() raises the last server's error with a
// text that names every server and why it was passed by.
struct TKxServer
{
    QString host;
    int port = 0;
};

// The servers of a setting, in order; blanks are ignored; an empty
// setting means 127.0.0.1.
QList<TKxServer> ServerList(const QString &hostNames, int defaultPort);

// "host:port" of the server the connection is connected to (or would
// connect to first).
QString ConnectedServer(const TKxConnection &connection);
