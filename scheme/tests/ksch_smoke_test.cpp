/*
 * Evaluates small programs, from an addition to recursion, map, quasiquote and loops, compares the
 * printed value of each, and checks at the end that no error text was left.
 */
#include "scheme/tests/ksch_fixture.h"

TEST_F(KschTest, Smoke)
{
    EXPECT_EQ(Eval("(+ 1 2)"), "3");
    EXPECT_EQ(Eval("'(a b . c)"), "(a b . c)");
    EXPECT_EQ(Eval("(define (fib n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))"), "#[unspecified]");
    EXPECT_EQ(Eval("(fib 20)"), "6765");
    EXPECT_EQ(Eval("(map (lambda (x) (* x x)) '(1 2 3))"), "(1 4 9)");
    EXPECT_EQ(Eval("`(1 ,@(list 2 3) 4)"), "(1 2 3 4)");
    EXPECT_EQ(Eval("(let loop ((i 0)) (if (< i 10) (loop (+ i 1)) i))"), "10");
    EXPECT_EQ(Eval("(do ((i 0 (+ i 1))) ((= i 3) i))"), "3");
    EXPECT_EQ(TakeErrors(), "");
}
