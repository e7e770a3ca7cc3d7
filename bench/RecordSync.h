// The layer's switch for making each record of the log durable (synced after it is written).
// Declared weak, so that the benchmarks build against a layer without one; the durable rows
// then report that they have nothing to compare.
#pragma once

[[gnu::weak]] void AfxSetRecordSync(bool durable);
