! Reference for run-time formats: reads cases from standard input and edits them.
! Output case: a line "K VALUE" (K = D double as 16 hex digits, R real as 8 hex digits,
! I integer, A text) and a line with the format; the edited records follow, then "@@".
! Input case: K = d, r or i, then the record; the next line holds the format; the value
! read is printed as hex bits (or the integer), or ERR when the read fails.
program fmt_table
  implicit none
  character(len=1) :: kind
  character(len=200) :: val, fmt
  integer(8) :: bits8
  integer(4) :: bits4, iv
  real :: r
  double precision :: d
  integer :: ios
  do
    read(*, '(A1,1X,A)', iostat=ios) kind, val
    if (ios /= 0) exit
    read(*, '(A)') fmt
    select case (kind)
    case ('D')
      read(val, '(Z16)') bits8
      d = transfer(bits8, d)
      write(*, fmt) d
    case ('R')
      read(val, '(Z8)') bits4
      r = transfer(bits4, r)
      write(*, fmt) r
    case ('I')
      read(val, *) iv
      write(*, fmt) iv
    case ('A')
      write(*, fmt) trim(val)
    case ('d')
      read(val, fmt, iostat=ios) d
      if (ios /= 0) then
        write(*, '(A)') 'ERR'
      else
        write(*, '(Z16.16)') transfer(d, bits8)
      end if
    case ('r')
      read(val, fmt, iostat=ios) r
      if (ios /= 0) then
        write(*, '(A)') 'ERR'
      else
        write(*, '(Z8.8)') transfer(r, bits4)
      end if
    case ('i')
      read(val, fmt, iostat=ios) iv
      if (ios /= 0) then
        write(*, '(A)') 'ERR'
      else
        write(*, '(I0)') iv
      end if
    end select
    write(*, '(A)') '@@'
  end do
end program
