#pragma once

// A test folder builds one program (tests_<folder>) that holds every test
// class of the folder. Each test source ends with JELAVA_TEST_MAIN(Class)
// (or the GUILESS and APPLESS forms, as QtTest's QTEST_*MAIN), which
// registers the class under its file's name; the program runs the class
// named by its first argument, in a process of its own, exactly as the
// class's own program would:
//
//   build/bin/tests_units tst_kxsql [QtTest options]
//
// ctest lists each class as its own test (units/tst_kxsql), so a failure
// names its class and `ctest -R` still selects one.

#include <QtTest>

#include <QCoreApplication>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define JELAVA_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define JELAVA_TEST_APPLICATION QGuiApplication
#else
#define JELAVA_TEST_APPLICATION QCoreApplication
#endif

namespace TestRegistry {

using Runner = int (*)(int argc, char **argv);

// Registers a test class's runner under the base name of its source file.
bool add(const char *sourceFile, Runner run);
// Runs the test named by argv[1] with the remaining arguments; lists the
// folder's tests when none or an unknown one is named.
int runNamed(int argc, char **argv);

} // namespace TestRegistry

#define JELAVA_TEST_REGISTER(TestObject, ApplicationSetup)                                             \
    namespace {                                                                                    \
    int run##TestObject(int argc, char **argv)                                                      \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        ApplicationSetup                                                                           \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    const bool registered##TestObject = TestRegistry::add(__FILE__, run##TestObject);             \
    }

#define JELAVA_TEST_APP_SETUP(Application)                                                             \
    Application app(argc, argv);                                                                   \
    app.setAttribute(Qt::AA_Use96Dpi, true);

// As QTEST_MAIN: the application object the test's libraries call for.
#define JELAVA_TEST_MAIN(TestObject) JELAVA_TEST_REGISTER(TestObject, JELAVA_TEST_APP_SETUP(JELAVA_TEST_APPLICATION))
// As QTEST_GUILESS_MAIN: a QCoreApplication.
#define JELAVA_TEST_GUILESS_MAIN(TestObject) JELAVA_TEST_REGISTER(TestObject, JELAVA_TEST_APP_SETUP(QCoreApplication))
// As QTEST_APPLESS_MAIN: no application object.
#define JELAVA_TEST_APPLESS_MAIN(TestObject) JELAVA_TEST_REGISTER(TestObject, )
