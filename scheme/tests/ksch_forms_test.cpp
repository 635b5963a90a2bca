// Special forms: conditionals, binding forms, iteration, quasiquote, definitions and closures, each as
// the values they evaluate to.
#include "scheme/tests/ksch_fixture.h"

namespace {

// A program text and the write form its value must have. Eval returns "<status N>" for an
// evaluation that fails, so a failure shows up as an ordinary mismatch.
struct FormCase {
    const char* text;
    const char* value;
};

class KschForms : public KschTest {
protected:
    // Runs the cases in order in one runtime, so a definition made by one case is visible to those
    // after it. gtest evaluates the streamed operands only on a mismatch; TakeErrors then adds the
    // error text gathered so far to the message and empties the stream.
    void Check(std::initializer_list<FormCase> cases)
    {
        for (const FormCase& c : cases)
            EXPECT_EQ(Eval(c.text), c.value) << c.text << "\n" << TakeErrors();
    }
};

} // namespace

TEST_F(KschForms, Conditionals)
{
    // f tags its argument, so the result (f 5) shows that => called it with the value of the test.
    // In tail-cond the same call stands in tail position.
    Eval("(define (f x) (list 'f x))");
    Eval("(define (tail-cond x) (cond (x => f) (else 'no)))");
    // Only #f counts as false: (), 0 and the empty string all choose the first branch. Extra
    // expressions after the else part of an if form a sequence, so (if #f 2 3 4) gives 4. Rows
    // that wrap a form in list put it outside tail position, and the neighbouring element shows
    // that the values around it are intact.
    Check({
        {"(if #f #f)", "#[unspecified]"},
        {"(if #f 2 3 4)", "4"},
        {"(if 1 2 3 4)", "2"},
        {"(if '() 'yes 'no)", "yes"},
        {"(if 0 'yes 'no)", "yes"},
        {"(if \"\" 'yes 'no)", "yes"},
        {"(cond (#f 1))", "#[unspecified]"},
        {"(cond (2))", "2"},
        {"(cond (#f) (3))", "3"},
        {"(cond (#f 1) (else 2 3))", "3"},
        {"(cond (5 => f))", "(f 5)"},
        {"(tail-cond 7)", "(f 7)"},
        {"(tail-cond #f)", "no"},
        {"(list (cond (#f 1) ((= 1 1) 'a 'b)) 9)", "(b 9)"},
        {"(case 'b ((a) 1) ((b c) 2))", "2"},
        {"(case 2.0 ((2.0) 'x))", "x"},
        {"(case 12345678901234567890 ((12345678901234567890) 'long))", "long"},
        {"(case 'z ((a) 1) (else 'other))", "other"},
        {"(case 'z ((a) 1))", "#[unspecified]"},
        {"(list (case 3 ((1 2) 'low) ((3 4) 'high)) 0)", "(high 0)"},
        {"(and 1 #f 3)", "#f"},
        {"(or #f 2 3)", "2"},
        {"(and)", "#t"},
        {"(or)", "#f"},
        {"(and 1 2 3 4)", "4"},
        {"(or #f #f #f #f)", "#f"},
        {"(and 1 2)", "2"},
        {"(or #f 'x)", "x"},
        {"(list (and 1 2 #f 4) (or #f #f 5 6))", "(#f 5)"},
        {"(begin (and 1 2 3) (or 1 2) (and 1) 'done)", "done"},
    });
}

TEST_F(KschForms, Bindings)
{
    // In the first row y is 1 because the initial values of let are evaluated outside its
    // bindings; let* in the second row does see x. The letrec rows need a procedure to refer to a
    // name bound after it.
    Check({
        {"(let ((x 1)) (let ((x 2) (y x)) y))", "1"},
        {"(let* ((x 1) (y (+ x 1))) (list x y))", "(1 2)"},
        {"(letrec ((f (lambda () g)) (g 1)) (f))", "1"},
        {"(letrec ((even? (lambda (n) (if (= n 0) #t (odd? (- n 1))))) (odd? (lambda (n) (if (= n 0) #f (even? (- n 1)))))) (even? 100))", "#t"},
        {"(let () 5)", "5"},
        {"(let loop ((i 0)) (if (< i 10) (loop (+ i 1)) i))", "10"},
        {"(let loop ((i 0) (acc '())) (if (= i 3) acc (loop (+ i 1) (cons i acc))))", "(2 1 0)"},
        // The initial values of a named let do not see its name.
        {"(let ((f -)) (let f ((n (f 1))) n))", "-1"},
        {"(let ((x 1)) (define y 2) (+ x y))", "3"},
    });
}

TEST_F(KschForms, Iteration)
{
    // A variable without a step keeps its value, so j is still 10 when i reaches 2. Without a
    // result expression the loop yields the unspecified value.
    Check({
        {"(do ((i 0 (+ i 1))) ((= i 3) i))", "3"},
        {"(do ((vec (make-vector 3)) (i 0 (+ i 1))) ((= i 3) vec) (vector-set! vec i (* i i)))", "#(0 1 4)"},
        {"(let ((n 0)) (do () ((= n 4) n) (set! n (+ n 1))))", "4"},
        {"(do ((i 0 (+ i 1))) ((= i 2)))", "#[unspecified]"},
        {"(do ((i 0 (+ i 1)) (j 10)) ((= i 2) (list i j)))", "(2 10)"},
        // Every iteration has its own bindings, so closures keep the values of theirs.
        {"(map (lambda (p) (p)) (do ((i 0 (+ i 1)) (acc '() (cons (lambda () i) acc))) ((= i 4) acc)))", "(3 2 1 0)"},
    });
}

TEST_F(KschForms, Quasiquote)
{
    // A nested quasiquote raises the level and an unquote lowers it. In `(1 `(2 ,(3 ,(+ 1 3))))
    // the first unquote goes from level 2 to 1 and stays as data; the second reaches 0, so its sum
    // becomes 4.
    Check({
        {"(quasiquote (1 (unquote-splicing (quote (2 3))) 4))", "(1 2 3 4)"},
        {"(quasiquote (1 (unquote-splicing (quote ()))))", "(1)"},
        {"`#(1 ,@'(2))", "#(1 2)"},
        {"`#(1 ,(+ 1 1))", "#(1 2)"},
        {"(quasiquote (1 unquote (quote x)))", "(1 . x)"},
        {"`(a ,@'(b c) d ,@'(e) . f)", "(a b c d e . f)"},
        {"`(,@'(1 2) ,@'(3))", "(1 2 3)"},
        {"`(1 `(2 ,(3 ,(+ 1 3))))", "(1 (quasiquote (2 (unquote (3 4)))))"},
        {"`(1 `(2 ,(3 ,'(+ 1 3))))", "(1 (quasiquote (2 (unquote (3 (+ 1 3))))))"},
        {"`(1 `(2 ,(3 ,@(list 4 5))))", "(1 (quasiquote (2 (unquote (3 4 5)))))"},
        {"`(1 `(2 ,@(x ,(+ 1 1))))", "(1 (quasiquote (2 (unquote-splicing (x 2)))))"},
        {"`x", "x"},
        {"`,(+ 2 3)", "5"},
    });
    std::uint32_t status = 0;
    // Called directly, since Check compares neither the status nor the error report.
    Eval("`(1 ,@2 3)", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    // The spliced value becomes a tail, which the next splice finds not to be a list.
    EXPECT_EQ(TakeErrors(), "ERROR: Non-list in unquote-splicing\n  >>>> (1 . 2)\nERROR: `(1 ,@2 3)\n");
}

TEST_F(KschForms, DefinitionsAndClosures)
{
    // The order of the rows matters: x is 1 until the later set! makes it 2. Definitions inside
    // begin, even a nested one, remain at top level. The three calls of counter share one captured
    // n and so reach 3.
    Check({
        {"(define x 1)", "#[unspecified]"},
        {"x", "1"},
        {"(begin (define a 1) (define b (+ a 1)))", "#[unspecified]"},
        {"(list a b)", "(1 2)"},
        {"(begin (begin (define c 3)) (define d 4))", "#[unspecified]"},
        {"(+ c d)", "7"},
        {"(define (make-counter) (let ((n 0)) (lambda () (set! n (+ n 1)) n)))", "#[unspecified]"},
        {"(define counter (make-counter))", "#[unspecified]"},
        {"(begin (counter) (counter) (counter))", "3"},
        {"(define (outer) (define a 1) (define (inner) (+ a 10)) (inner))", "#[unspecified]"},
        {"(outer)", "11"},
        {"((lambda (a . r) r) 1 2 3)", "(2 3)"},
        {"((lambda (a . r) r) 1)", "()"},
        {"((lambda args args))", "()"},
        {"(set! x (+ x 1))", "#[unspecified]"},
        {"x", "2"},
        {"(let ((y 1)) (set! y 5) y)", "5"},
        {"((lambda (a) ((lambda (b) (set! a b)) 7) a) 1)", "7"},
    });
}
