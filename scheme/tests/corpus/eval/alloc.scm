(do ((i 0 (+ i 1)) (acc (quote ()) (cons (make-vector 1000 i) acc))) ((= i 100000) 0))
(apply + 1 2 (list 3))
(map + (list 1 2) (list 3 4 5))
(for-each display (list 1 "two" #\3))
