#pragma once

// The one-sided binomial test: the chance of k or more events in n trials
// when each has the chance p.
class BinomialTest {
public:
    static long double UpperTail(long k, long n, long double p);
};
