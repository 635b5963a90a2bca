`(1 ,@(list 2 3) #(4 ,@(map (lambda (x) (* x x)) (list 5 6))) . ,(car (list 7)))
(let loop ((x (quote ())) (i 0)) (if (< i 3000) (loop `(,x ,x) (+ i 1)) (vector-ref (make-vector 1 x) 0)))
