(let ((v (make-vector 1 0))) (vector-set! v 0 v) (display v) v)
(car 5) (5 1) (if) (let ((x 1) (x 2)) x) x
