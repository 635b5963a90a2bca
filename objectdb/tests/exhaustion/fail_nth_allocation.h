// The allocations of this test binary (operator new of every thread) can be made to fail one at a time.
#pragma once

// While one lives, the allocation numbered n (1 the first after it was made) fails with std::bad_alloc.
class FailNth {
public:
    explicit FailNth(long n);
    ~FailNth();
    FailNth(const FailNth&) = delete;
    FailNth& operator=(const FailNth&) = delete;
    // True once the allocation numbered n was asked for and failed.
    bool Met() const;
};
