#pragma once

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"

// The test's database with the program's full schema and initial data
// (the seeded administrator "admin" with an empty password, level 1).
inline void CreateFullSchema(TestDatabase &db)
{
    Schema::createMainObjects(db.connection());
    Schema::emptyAndSeed(db.connection());
}
