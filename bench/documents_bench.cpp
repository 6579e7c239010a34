// Posting and reversing one purchase of n lines (n = 10,000 and 100,000),
// and posting one document of n lines of every other stock-moving kind
// (deliveries, employee purchase, sales, returns, transfers), each against
// the bare SQL that makes the same row changes: SQLite's C interface on a
// connection of its own, every statement prepared once and bound, stepped
// and reset per row, in one transaction. Each side runs to its commit from
// the same saved world, and every table of the main database is compared,
// every value exactly, after the first round. Every case is also set beside
// a set-based bare: a temporary table of the document's lines and a few
// statements per table, the same tables after.
//
// Every document is rough the way real ones are: about a fifth of its lines
// find no stock row, counter or cost row (the posting makes them), some
// barcodes stand twice, once in capitals and once in small letters, and
// some lines take more than the stock holds, so it goes below zero.
//
//   tovalin-bench-documents [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
//
// The world and the comparison are documents_bench_world.h, what the bares
// share documents_bench_bares.h; each document's bares and cases are in
// documents_bench_<subject>.cpp.
#include "bench/documents_bench_world.h"

#include <benchmark/benchmark.h>

namespace docbench {

#define POSTING(name) BENCHMARK(name)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
POSTING(BM_PostPurchase);
POSTING(BM_PurchaseSetBares);
POSTING(BM_ReversePurchase);
// The delivery's rounds scatter more than any other posting's: seven.
BENCHMARK(BM_PostDelivery)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
POSTING(BM_PostDistributorDelivery);
POSTING(BM_PostEmployeePurchase);
POSTING(BM_PostCompanyReturn);
POSTING(BM_PostCounterSale);
POSTING(BM_PostDistributorSale);
POSTING(BM_PostCounterReturn);
POSTING(BM_PostDistributorReturn);
POSTING(BM_PostCounterTransfer);
POSTING(BM_PostDistributorTransfer);
// The turns case's single round swung its ratio 0.58-1.56 between
// processes: three rounds a process, as the other postings take.
POSTING(BM_PostTransferInTurns);

} // namespace docbench

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
