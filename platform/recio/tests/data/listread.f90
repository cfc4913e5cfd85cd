! Reference for list-directed input: reads one list of the kind named by the first argument
! from the file named by the second, then the next record as text, and prints the I/O status
! class, the values (reals as their bit patterns) and that next record.
program listread
  implicit none
  character(len=512) :: path, kind
  character(len=512) :: rest
  character(len=8) :: t1
  real :: r(8)
  double precision :: d(4)
  integer :: i(4), ios, ios2, k
  call get_command_argument(1, kind)
  call get_command_argument(2, path)
  r = -7.0
  d = -7.0d0
  i = -7
  t1 = 'unset'
  open(10, file=trim(path), status='old', form='formatted')
  select case (trim(kind))
  case ('rrirrrr')
    read(10, *, iostat=ios) r(1), r(2), i(1), r(3), r(4), r(5), r(6)
  case ('riirr')
    read(10, *, iostat=ios) r(1), i(1), i(2), r(2), r(3)
  case ('rr')
    read(10, *, iostat=ios) r(1), r(2)
  case ('dd')
    read(10, *, iostat=ios) d(1), d(2)
  case ('iii')
    read(10, *, iostat=ios) i(1), i(2), i(3)
  case ('ra')
    read(10, *, iostat=ios) r(1), t1
  end select
  if (ios > 0) ios = 1
  write(*, '(a,i0)') 'ios ', ios
  if (ios == 0) then
    do k = 1, 6
      write(*, '(a,z8.8)') 'r ', transfer(r(k), 0)
    end do
    do k = 1, 2
      write(*, '(a,z16.16)') 'd ', transfer(d(k), 0_8)
    end do
    do k = 1, 3
      write(*, '(a,i0)') 'i ', i(k)
    end do
    write(*, '(a,a)') 't ', trim(t1)
    read(10, '(a)', iostat=ios2) rest
    if (ios2 == 0) then
      write(*, '(a,a)') 'next ', trim(rest)
    else
      write(*, '(a)') 'next EOF'
    end if
  end if
end program listread
