// Another program on the account set, as far as the tills' price records
// go: it enters the set as Tovalin does, then opens the data-transfer
// window's records or queries them by a name, and exits. Prints the rows
// Bar_Temp holds afterwards; exits 3 when the database refused.
//
//   price_records_program PROGRAM_FOLDER SET open
//   price_records_program PROGRAM_FOLDER SET fill NAME
#include "platform/db/database.h"
#include "pos/price_records.h"
#include "shell/connections.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) return 64;
    try {
        shell::setProgramFolder(args[0]);
        shell::enterAccountSet(args[1]);
        pos::PriceRecords records(shell::productDb());
        if (args[2] == QLatin1String("open")) records.open();
        else if (args[2] == QLatin1String("fill") && args.size() == 4) records.fill(pos::PriceCriteria{.name = args[3], .barcode = {}, .price = {}, .costPrice = {}, .barcodes = {}});
        else return 64;
        std::cout << records.totals().count << std::endl;
    } catch (const db::DbError& e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
    return 0;
}
