// tovalin-bench-generate FOLDER [--set NAME] [--seed N] [--articles N]
// Creates (or refills) an account set under FOLDER with benchmark data.
#include "bench/generator.h"
#include "platform/db/files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addPositionalArgument("folder", "program folder");
    p.addOption({"set", "account set name", "name", "bench"});
    p.addOption({"seed", "random seed", "n", "1"});
    p.addOption({"articles", "number of articles", "n", "20000"});
    p.process(app);
    if (p.positionalArguments().isEmpty()) p.showHelp(1);

    const auto files = db::createAccountSetFiles(p.positionalArguments().first(), p.value("set"));
    bench::Volume v;
    v.articles = p.value("articles").toInt();
    bench::generateMasterData(files.mainDb, files.productDb, p.value("seed").toUInt(), v);
    std::printf("%s\n", qPrintable(files.folder));
    return 0;
}
