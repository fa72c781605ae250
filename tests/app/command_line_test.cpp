// The setup tool's command line, run as a user starts it: a wrong one is answered with a message
// in the user's language and exit status 1 before any window exists, with a display and without
// one; Qt's own options pass.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace cardsetup {
namespace {

struct ChildRun {
  bool ended = false;
  int code = -1;
  QString out;
  QString err;
};

// The program under `locale`, on the offscreen platform or with no display at all.
ChildRun RunProgram(const QStringList& args, bool display, const QString& locale = QStringLiteral("C.UTF-8")) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANG", "LANGUAGE", "LC_MESSAGES"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("LC_ALL"), locale);
  if (display) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(QStringLiteral(TEST_CARD_SETUP_PROGRAM), args);
  ChildRun run;
  // A program that opened its window would wait here for good: bounded, so that the test fails.
  run.ended = child.waitForFinished(30000);
  if (!run.ended) child.kill();
  child.waitForFinished();
  run.code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  run.out = QString::fromUtf8(child.readAllStandardOutput());
  run.err = QString::fromUtf8(child.readAllStandardError());
  return run;
}

TEST(CommandLine, AWrongCommandLineIsRefusedWithOrWithoutADisplay) {
  struct Case {
    QStringList args;
    QString message;
  };
  const Case cases[] = {
      {{QStringLiteral("--frobnicate")}, QStringLiteral("Unknown option 'frobnicate'.")},
      {{QStringLiteral("-x"), QStringLiteral("--help")}, QStringLiteral("Unknown option 'x'.")},
      {{QStringLiteral("-style")}, QStringLiteral("Missing value after '-style'.")},
      {{QStringLiteral("Card setup.txt")}, QStringLiteral("Unexpected argument 'Card setup.txt'.")},
  };
  for (const bool display : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((display ? "offscreen: " : "no display: ") + c.args.join(' ').toStdString());
      const ChildRun run = RunProgram(c.args, display);
      ASSERT_TRUE(run.ended) << "the program did not end";
      EXPECT_EQ(run.code, 1);
      EXPECT_EQ(run.err, QStringLiteral("card-setup: %1\nTry 'card-setup --help'.\n").arg(c.message));
      EXPECT_EQ(run.out, QString());
    }
  }
}

TEST(CommandLine, TheMessagesComeInTheUsersLanguage) {
  const ChildRun unknown = RunProgram({QStringLiteral("--frobnicate")}, false, QStringLiteral("zh_CN.UTF-8"));
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, QString::fromUtf8("card-setup: 未知选项“frobnicate”。\n请运行“card-setup --help”查看用法。\n"));
  const ChildRun missing = RunProgram({QStringLiteral("-platform")}, false, QStringLiteral("zh_CN.UTF-8"));
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.startsWith(QString::fromUtf8("card-setup: “-platform”之后缺少值。\n"))) << missing.err.toStdString();
}

// Qt's own options are no error: with --version the program ends before it would act on them.
TEST(CommandLine, QtsOwnOptionsPass) {
  const ChildRun run = RunProgram({QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--platform"),
                              QStringLiteral("offscreen"), QStringLiteral("-reverse"), QStringLiteral("--version")},
                             false);
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("card-setup 1."))) << run.out.toStdString();
}

}  // namespace
}  // namespace cardsetup
