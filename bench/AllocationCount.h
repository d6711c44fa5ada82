#pragma once
// The heap allocations made so far by this process: the benchmark executable counts every one.
namespace bench {
long long allocationsSoFar();
}
