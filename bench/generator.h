// Fills an account set with a realistic volume of master data, the same for
// the same seed: the articles of the price list with a 13-character barcode
// structure and filled code tables, counters, distributors and suppliers.
#pragma once

#include <QString>
#include <QtGlobal>

namespace bench {

struct Volume {
    int articles = 20000;
    int counters = 50;
    int distributors = 20;
    int suppliers = 30;
};

// The account set must exist (schema applied). Existing master data and the
// barcode structure are replaced.
void generateMasterData(const QString& mainDbPath, const QString& productDbPath, quint32 seed,
                        const Volume& volume = {});

} // namespace bench
