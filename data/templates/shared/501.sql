-- System timers (MMC 501): one row per tenant and timer (timer_no = the timer's id in
-- item_info); timer_value Null = not set; timer_extra is carried, not shown (255 in
-- rows the version steps add).
CREATE TABLE "501" (
  tenant_no    TINYINT,
  timer_no     TINYINT,
  timer_value  TINYINT,
  timer_extra  TINYINT
);
