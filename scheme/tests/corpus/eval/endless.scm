((lambda (f) (f f)) (lambda (f) (f f)))
(define (deep n) (+ 1 (deep n)))
(deep 0)
