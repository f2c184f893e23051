#pragma once

#include "CliContext.h"

class TKxConnection;

// The administration commands (backup, restore, emptying, example data)
// act as the --as user (default: the administrator), whose rights the
// administration checks. A database without a user table (a fresh
// server) has nobody to act as: CurrentUser stays empty, which the
// administration allows there. Raises when the named user does not exist.
void ActAsCommandUser(const CliContext &context, TKxConnection &connection);
