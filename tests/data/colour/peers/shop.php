<?php
// A small shop: prices, a basket and its total.
/* Prices are kept in cents,
   so that sums stay exact. */
class Basket {
    private $items = array();
    public function add($name, $cents) {
        $this->items[] = array('name' => $name, 'cents' => $cents);
        return $this;
    }
    public function total() {
        $sum = 0;
        foreach ($this->items as $item) {
            $sum += $item['cents']; # running total
        }
        return $sum;
    }
}
$basket = new Basket();
$basket->add("tea", 350)->add('cake', 420);
if ($basket->total() > 500 && true) {
    echo "Total: " . $basket->total() . " cents\n";
} else {
    print 'small';
}
?>
